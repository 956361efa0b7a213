#pragma once
// Opens a mail link with the system's URL opener.
#include <string>

namespace Dox44::Utils {

class EmailHelpler {
 public:
  // "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body. An address that would
  // change the link (spaces, "?", "&", control characters) is refused with an error log.
  static bool SendEmail(const std::string& sendToEmail, const std::string& subject, const std::string& body);
  // Web-form escaping in UTF-8 (space as "+"), then every "+" written as "%20".
  static std::string MyEscapeURL(const std::string& text);
  static std::string BuildMailLink(const std::string& sendToEmail, const std::string& subject,
                                   const std::string& body);
};

}  // namespace Dox44::Utils
