// Declared names of upward messages. A component sends a message by its declaration, never
// by a string at the call site, and the scene check refuses a declared name that no
// registered class receives, so a misspelt message fails at load instead of in play.
#pragma once

#include <string_view>
#include <vector>

namespace eng {

class Message {
public:
    // Declare each message once, at namespace scope: inline const eng::Message
    // ActiveNextITem{"ActiveNextITem"};
    explicit Message(const char* name);
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    std::string_view name() const { return name_; }

    // Every message declared in the program, in the order of their declaration.
    static const std::vector<const Message*>& all();
    static const Message* find(std::string_view name);

private:
    const char* name_;
};

}  // namespace eng
