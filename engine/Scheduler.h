// The scheduler: timed calls (rule 3) and stepped routines (rule 5), each owned by a
// component and gone with it. Timed calls are kept by operation name, so a call scheduled
// through a member function (Component::invoke) and one scheduled or cancelled by name from
// data are the same call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class Log;
struct OpInfo;
class Routine;
class Time;

class Scheduler {
public:
    Scheduler(const Time& time, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timed calls: operation `op` of `c` (a no-argument operation of its class registry) after
    // `delay` game seconds. Due calls run in due-time order, ties in the order scheduled; an
    // unknown name is an error line when it falls due.
    void add(Component& c, std::string_view op, float delay);
    bool isPending(const Component& c, std::string_view op) const;
    void cancel(const Component& c, std::string_view op);
    void cancelAll(const Component& c);
    // The frame's timed-call phase: runs the calls due by now. Calls scheduled meanwhile wait
    // for a later frame.
    void runDue();

    // Routines: the first step runs now (while the owner's object is active in the hierarchy);
    // later steps run in runRoutines as their waits end.
    void start(Component& c, Routine&& routine);
    // Ends `c`'s routines (a running one when it next suspends).
    void stop(const Component& c);
    // The frame's routine phase, or its end-of-frame phase after drawing.
    void runRoutines(bool endOfFrame);
    // Routines started so far (diagnostics).
    uint64_t routinesStarted() const { return routinesStarted_; }

    // A component going away: its routines end and its timed calls are dropped.
    void forget(const Component& c);
    // Destroys every routine left (the scene going away).
    void clear();

private:
    // A call names its operation through the class registry's entry, found when it is
    // scheduled (so scheduling copies no name); only a name the class does not know is kept
    // as text, for the error line when it falls due.
    struct TimedCall {
        Component* owner = nullptr;
        std::weak_ptr<void> life;
        const OpInfo* info = nullptr;
        std::string unknown;
        double due = 0.0;
        uint64_t seq = 0;
        std::string_view op() const;
    };
    struct RoutineSlot;

    void call(const TimedCall& t);
    void step(RoutineSlot& slot);
    void compactRoutines();

    const Time& time_;
    Log& log_;
    std::vector<TimedCall> timed_;
    uint64_t timedSeq_ = 0;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    int routinePasses_ = 0;
    uint64_t routinesStarted_ = 0;  // routine steps under way: slots are only removed outside them
    // Room kept from frame to frame for the lists each phase walks, so a steady scene's frames
    // allocate nothing.
    std::vector<std::pair<double, uint64_t>> dueScratch_;
    std::vector<RoutineSlot*> routineScratch_;
    static constexpr size_t kSpareSlots = 32;
    std::vector<std::unique_ptr<RoutineSlot>> spareSlots_;
};

}  // namespace eng
