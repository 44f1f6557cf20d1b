// The program-wide list of declared upward messages.
#include "engine/Message.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/SceneLoader.h"

namespace eng {

namespace {
// The list is built by the first call, so messages declared at namespace scope in different source
// files can register in whatever order those files are initialised.
std::vector<const Message*>& declared() {
    static std::vector<const Message*> list;
    return list;
}
}  // namespace

// Only the pointer is kept, so the characters of `name` must outlive the message, as a string
// literal does.
Message::Message(const char* name) : name_(name) { declared().push_back(this); }

Message::~Message() { std::erase(declared(), this); }

const std::vector<const Message*>& Message::all() { return declared(); }

const Message* Message::find(std::string_view name) {
    for (const Message* m : declared())
        if (m->name() == name) return m;
    return nullptr;
}

void checkMessageReceivers(SceneCheck& check, const std::string& file) {
    for (const Message* m : Message::all()) {
        bool received = false;
        // An operation of the right name whose signature is not Sig::None does not count as a
        // receiver.
        for (const ClassInfo* cls : Registry::instance().all())
            for (const OpInfo& op : cls->ops)
                received = received || (op.name == m->name() && op.sig == OpInfo::Sig::None);
        if (!received)
            check.error(
                file, "", "",
                "message '" + std::string(m->name()) +
                    "' is declared, but no registered class has an operation of that name to receive it");
    }
}

}  // namespace eng
