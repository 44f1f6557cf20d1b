// The program-wide list of declared upward messages.
#include "engine/Message.h"

namespace eng {

namespace {
std::vector<const Message*>& declared() {
    static std::vector<const Message*> list;
    return list;
}
}  // namespace

Message::Message(const char* name) : name_(name) { declared().push_back(this); }

const std::vector<const Message*>& Message::all() { return declared(); }

const Message* Message::find(std::string_view name) {
    for (const Message* m : declared())
        if (m->name() == name) return m;
    return nullptr;
}

}  // namespace eng
