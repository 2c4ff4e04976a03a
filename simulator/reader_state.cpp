/*
 * Sets the reader's starting values and tells how many bytes each parameter takes. headAddress and
 * facility rely on the entries the constructor makes, since at() throws if one is missing or
 * empty. The widths have to agree with the starting values.
 */
#include "reader_state.h"

namespace vr52sim {

ReaderState::ReaderState()
    : parameters{
          {param::kSerialNumber, {0x01, 0xE2, 0x40}}, // 123456
          {param::kHeadAddress, {0x80}},
          {param::kProtocol, {0x00}},
          {param::kFacility, {0x00}},
          {param::kListAddress, {0xB0, 0x00}},
          {param::kListCount, {0x00, 0x00}},
          {param::kRelayTime, {0x01}},
          {param::kReadTimeout, {45}},
      },
      memory(0x10000, 0)
{
}

uint8_t ReaderState::headAddress() const
{
    return parameters.at(param::kHeadAddress).at(0);
}

uint8_t ReaderState::facility() const
{
    return parameters.at(param::kFacility).at(0);
}

// setParameter takes a width of 0 as leave to store any length.
std::size_t ParameterWidth(uint8_t number)
{
    switch (number) {
    case param::kSerialNumber:
        return 3;
    case param::kListAddress:
    case param::kListCount:
        return 2;
    case param::kHeadAddress:
    case param::kProtocol:
    case param::kFacility:
    case param::kRelayTime:
    case param::kReadTimeout:
        return 1;
    default:
        return 0;
    }
}

} // namespace vr52sim
