// Declared names of upward messages. A component sends a message by its declaration, never
// by a string at the call site, and the scene check refuses a declared name that no
// registered class receives, so a misspelt message fails at load instead of in play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneCheck;

class Message {
public:
    // Declare each message once, at namespace scope: inline const eng::Message
    // ActiveNextITem{"ActiveNextITem"};
    explicit Message(const char* name);
    ~Message();  // a message declared for a while (in a test) leaves the list again
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    std::string_view name() const { return name_; }

    // Every message declared in the program, in the order of their declaration.
    static const std::vector<const Message*>& all();
    static const Message* find(std::string_view name);

private:
    const char* name_;
};

// Reports, against `file`, every declared message that no registered class receives (has a
// no-argument operation of that name): such a message would reach nothing in play.
void checkMessageReceivers(SceneCheck& check, const std::string& file);

}  // namespace eng
