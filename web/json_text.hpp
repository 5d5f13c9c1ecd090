// Writing the JSON answers the page's modules hand to the page: a string
// with every quote, backslash and control byte escaped, so that no text of a
// story can end the string or change the answer's form.
#pragma once

#include <string>
#include <string_view>

namespace json_text {

inline void add_string(std::string& json, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    json += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xf];
        } else {
            json += c;
        }
    }
    json += '"';
}

inline void add_bool(std::string& json, bool value) {
    json += value ? "true" : "false";
}

}  // namespace json_text
