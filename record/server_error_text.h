#pragma once
#include <string>
#include <vector>

// What the station shows when the record's server refuses it or cannot be
// reached: the client library's reason may quote the connection string,
// password and all (a URL it cannot parse), and says in its own words that a
// server offers no TLS.
namespace vr52lq::record {

// The passwords `connection` carries (a URL's "user:password@" and
// "password=" in its query, or a "password=..." keyword, quoted or not; the
// client key's "sslpassword" too), as written and decoded; empty when it
// carries none.
std::vector<std::string> ConnectionPasswords(const std::string& connection);

// `message` with every password of `connection` in it replaced by "****".
std::string HidePasswords(std::string message, const std::string& connection);

// `message`, with the password hidden and, when the server refused TLS that
// the station asks for or its certificate failed, a plain word for it first.
std::string ServerErrorText(const std::string& message, const std::string& connection);

} // namespace vr52lq::record
