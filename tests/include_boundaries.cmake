# Run by CTest: the core library, the production record and the tool stay
# portable. No file in protocol/ includes a Qt header, and only the platform
# sources (*_posix.cpp, *_win32.cpp) include the operating system's own
# headers.
# cmake -DSOURCE_DIR=<project> -P include_boundaries.cmake
set(SYSTEM_HEADERS "termios\\.h|unistd\\.h|fcntl\\.h|poll\\.h|pwd\\.h|sys/[a-z_]+\\.h|windows\\.h|shellapi\\.h|io\\.h")
set(failures "")

file(GLOB core_files ${SOURCE_DIR}/protocol/*.h ${SOURCE_DIR}/protocol/*.cpp)
file(GLOB record_files ${SOURCE_DIR}/record/*.h ${SOURCE_DIR}/record/*.cpp)
file(GLOB tool_files ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)
foreach(file ${core_files} ${record_files} ${tool_files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(name ${file} NAME)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  foreach(line ${includes})
    if(line MATCHES "<Q[A-Za-z]*[>/]" AND shown MATCHES "^protocol/")
      list(APPEND failures "${shown}: Qt header in the core: ${line}")
    endif()
    if(line MATCHES "[<\"](${SYSTEM_HEADERS})[>\"]" AND NOT name MATCHES "_(posix|win32)\\.cpp$")
      list(APPEND failures "${shown}: system header outside a platform source: ${line}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH core_files core_count)
list(LENGTH record_files record_count)
list(LENGTH tool_files tool_count)
message(STATUS "${core_count} core, ${record_count} record and ${tool_count} tool files keep to their boundaries")
