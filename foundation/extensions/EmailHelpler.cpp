/*
 * Builds a mailto link from an address, subject and body and passes it to the platform's URL
 * opener. Subject and body are percent-encoded, while the address goes in as it is and is
 * therefore checked first by SendEmail.
 */
#include "foundation/extensions/EmailHelpler.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Dox44::Utils {

namespace {

std::string FormEscape(const std::string& text) {
  std::string out;
  // Unsigned bytes keep the hex at two digits: 0xC3 becomes "%C3", where a negative char would
  // print more.
  for (unsigned char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      char buf[4];
      std::snprintf(buf, sizeof(buf), "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// Refuses an empty address and characters that would end the address part or break the link.
bool SafeAddress(const std::string& address) {
  if (address.empty()) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == '?' || c == '&' || c == '#' || c == 0x7F) return false;
  return true;
}

}  // namespace

std::string EmailHelpler::MyEscapeURL(const std::string& text) {
  std::string escaped = FormEscape(text);
  std::string out;
  // A literal plus is already "%2B" here, so each remaining "+" stands for a space: "a+b c"
  // becomes "a%2Bb+c", then "a%2Bb%20c".
  for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

std::string EmailHelpler::BuildMailLink(const std::string& sendToEmail, const std::string& subject,
                                        const std::string& body) {
  return "mailto:" + sendToEmail + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

bool EmailHelpler::SendEmail(const std::string& sendToEmail, const std::string& subject, const std::string& body) {
  if (!SafeAddress(sendToEmail)) {
    engine::Log::Error("SendEmail refused: the address is not a plain mail address");
    return false;
  }
  return engine::platform::Platform::OpenUrl(BuildMailLink(sendToEmail, subject, body));
}

}  // namespace Dox44::Utils
