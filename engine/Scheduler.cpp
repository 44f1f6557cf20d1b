// Timed calls and routine steps: what is due, in which order, and what a failure logs.
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace eng {

namespace {

// Timed calls and waits are due within this much of their time, so 42 frames of 1/60 s
// reach 0.7 s even though the float frame times add up a hair short.
constexpr double kDueSlack = 1e-5;

std::string where(const Component& c) { return c.classInfo().name + " on '" + c.object().name + "'"; }

}  // namespace

// One started routine. Slots are held by pointer, so a slot's address stays good when `routines_`
// grows in the middle of a step. `running` is set while the coroutine is executing; `stopped`
// marks a slot that is over and may be removed once it is not running.
struct Scheduler::RoutineSlot {
    Component* owner = nullptr;
    std::weak_ptr<void> life;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
};

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    for (auto& slot : routines_)
        if (slot->handle) {
            Routine::Handle h = slot->handle;
            slot->handle = {};
            h.destroy();
        }
    routines_.clear();
}

// ---- timed calls ----------------------------------------------------------------------------

std::string_view Scheduler::TimedCall::op() const { return info ? std::string_view(info->name) : unknown; }

void Scheduler::add(Component& c, std::string_view op, float delay) {
    const double due = time_.time() + static_cast<double>(delay);
    const OpInfo* info = c.classInfo().findOp(op);
    // The weak life token tells later whether the owner still exists, as the raw pointer alone
    // cannot. The rising sequence number orders ties and lets runDue() find the call again.
    timed_.push_back({&c, c.lifeToken(), info, info ? std::string() : std::string(op), due, ++timedSeq_});
}

bool Scheduler::isPending(const Component& c, std::string_view op) const {
    for (auto& t : timed_)
        if (t.owner == &c && t.op() == op && !t.life.expired()) return true;
    return false;
}

void Scheduler::cancel(const Component& c, std::string_view op) {
    // Matching is by name text, so this drops every pending call of that name, including one kept
    // only as an unknown name.
    std::erase_if(timed_, [&](const TimedCall& t) { return t.owner == &c && t.op() == op; });
}

void Scheduler::cancelAll(const Component& c) {
    std::erase_if(timed_, [&](const TimedCall& t) { return t.owner == &c; });
}

// Takes a snapshot of (due, seq) pairs instead of pointers, because a call may add or cancel
// entries and so move the contents of `timed_`. Entries (0.5, 3), (0.5, 1) and (0.2, 7) run as 7,
// 1, 3.
void Scheduler::runDue() {
    const double now = time_.time();
    std::vector<std::pair<double, uint64_t>> due;
    due.swap(dueScratch_);
    due.clear();
    for (auto& t : timed_)
        if (t.due - kDueSlack <= now) due.emplace_back(t.due, t.seq);
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        auto it =
            std::find_if(timed_.begin(), timed_.end(), [s = seq](const TimedCall& t) { return t.seq == s; });
        if (it == timed_.end()) continue;  // cancelled meanwhile
        // Taken out before it runs, so the operation can schedule itself again without that new
        // entry being erased, and isPending() no longer counts this one.
        TimedCall t = std::move(*it);
        timed_.erase(it);
        if (!t.life.expired()) call(t);
    }
    due.clear();
    dueScratch_.swap(due);
}

void Scheduler::call(const TimedCall& t) {
    Component& c = *t.owner;
    const OpInfo* op = t.info;
    auto name = [&t] { return std::string(t.op()); };
    // A timed call has no argument to pass, so an operation that takes one is refused just like an
    // unknown name.
    if (!op || op->sig != OpInfo::Sig::None) {
        log_.error("Timed call '" + name() + "' is not an operation of " + c.classInfo().name);
        return;
    }
    // A failure is logged and contained here, so the other calls due this frame still run.
    try {
        op->call(c, {});
    } catch (const std::exception& e) {
        log_.error("Timed call '" + name() + "' of " + where(c) + " failed: " + e.what());
    } catch (...) {
        log_.error("Timed call '" + name() + "' of " + where(c) + " failed");
    }
}

// ---- routines -------------------------------------------------------------------------------

void Scheduler::start(Component& c, Routine&& routine) {
    // From here the handle belongs to this function: each path must destroy it or put it in a
    // slot.
    Routine::Handle h = routine.release();
    if (!h) return;
    ++routinesStarted_;
    if (!c.object().activeInHierarchy()) {
        h.destroy();
        log_.warning("Routine of " + where(c) + " not started: the object is inactive");
        return;
    }
    std::unique_ptr<RoutineSlot> slot;
    if (spareSlots_.empty()) {
        slot = std::make_unique<RoutineSlot>();
    } else {
        slot = std::move(spareSlots_.back());
        spareSlots_.pop_back();
        *slot = RoutineSlot{};
    }
    slot->owner = &c;
    slot->life = c.lifeToken();
    slot->handle = h;
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    // While this count is above zero compactRoutines() does nothing, so a start() or stop() made
    // from inside the step cannot remove the slot being stepped.
    ++routinePasses_;
    step(*raw);
    --routinePasses_;
    compactRoutines();
}

void Scheduler::step(RoutineSlot& slot) {
    Routine::Handle h = slot.handle;
    // Tells stop() to only mark the slot, since a coroutine's frame must not be destroyed while it
    // is executing.
    slot.running = true;
    h.resume();
    slot.running = false;
    auto& p = h.promise();
    if (p.error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        p.error = nullptr;
        // The step may have destroyed its own owner, so the owner is named only while its life
        // token holds.
        const bool gone = slot.life.expired();
        log_.error("Routine of " + (gone ? std::string("a destroyed component") : where(*slot.owner)) +
                   " failed: " + what);
    }
    if (p.done || slot.stopped || slot.life.expired()) {
        slot.stopped = true;
        slot.handle = {};
        h.destroy();
        return;
    }
    // Waits count from the moment of suspension: 0.5 s asked for at time 2.0 in frame 120 wakes at
    // 2.5, and not before frame 121.
    p.wakeAt = time_.time() + static_cast<double>(p.waitSeconds);
    p.waitFrame = time_.frameCount();
}

void Scheduler::runRoutines(bool endOfFrame) {
    const double now = time_.time();
    const long long frame = time_.frameCount();
    std::vector<RoutineSlot*> list;
    list.swap(routineScratch_);
    list.clear();
    // Routines started during this pass are not in the list; their first step has already run in
    // start().
    for (auto& s : routines_)
        if (!s->stopped && s->handle) list.push_back(s.get());
    ++routinePasses_;
    for (RoutineSlot* s : list) {
        // Checked again here because an earlier routine in this pass may have stopped this one or
        // destroyed its owner.
        if (s->stopped || !s->handle || s->life.expired()) continue;
        auto& p = s->handle.promise();
        using Wake = Routine::promise_type::Wake;
        bool due = false;
        // The two phases wake different waits. The frame comparison keeps a routine that already
        // stepped this frame from stepping twice in it.
        if (endOfFrame)
            due = p.wake == Wake::EndOfFrame;
        else if (p.wake == Wake::NextFrame)
            due = p.waitFrame < frame;
        else if (p.wake == Wake::Time)
            due = p.waitFrame < frame && now >= p.wakeAt - kDueSlack;
        if (due) step(*s);
    }
    --routinePasses_;
    list.clear();
    routineScratch_.swap(list);
    compactRoutines();
}

void Scheduler::stop(const Component& c) {
    for (auto& s : routines_) {
        if (s->owner != &c || s->stopped) continue;
        s->stopped = true;
        if (!s->running && s->handle) {  // a running routine is ended when it next suspends
            Routine::Handle h = s->handle;
            s->handle = {};
            h.destroy();
        }
    }
    compactRoutines();
}

// Ended routines' slots are kept for the next routines started (a few at most).
void Scheduler::compactRoutines() {
    if (routinePasses_ > 0) return;
    // A stopped slot that is still running stays, as step() has yet to finish with it. Moving a
    // slot to the spares leaves an empty pointer, which the erase then removes.
    std::erase_if(routines_, [this](std::unique_ptr<RoutineSlot>& s) {
        if (!s->stopped || s->running) return false;
        if (spareSlots_.size() < kSpareSlots) spareSlots_.push_back(std::move(s));
        return true;
    });
}

void Scheduler::forget(const Component& c) {
    stop(c);
    cancelAll(c);
}

}  // namespace eng
