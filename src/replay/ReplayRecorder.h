#pragma once

#include "replay/ControllerTrack.h"
#include "replay/Recording.h"
#include "replay/RecordingClock.h"

#include <string>
#include <utility>
#include <vector>

struct MouseState;

// Records a match while it is played: the line-up and the controllers' totals at its
// start, then each step's time and records of the line-up's controllers, the clock's
// seconds the rules read through Clock(), and the checkpoints' hashes.
class ReplayRecorder
{
public:
    // A match of this game's version, played with the rules' files of `rulesHash`.
    explicit ReplayRecorder(std::uint64_t rulesHash);
    // The match is played on `arena`, its section of the level file.
    void SetArena(std::string arena) { header.arena = std::move(arena); }
    // The robots are known: `controllers` (not owned; each may be none) are the line-up's
    // records, in its order; they must live as long as the recorder.
    void Begin(std::vector<LineUpEntry> lineUp, std::vector<const MouseState*> controllers);

    // The clock the match's rules read while recorded.
    SecondsClock& Clock() { return clock; }
    // One step, taken after its controllers were read.
    void RecordStep(float milliseconds);
    // The match stood still while its controllers went on (a pause): what they did then is
    // left out, as the match left it out.
    void SkipStandstill();
    // After the step that completes `Recording::CheckpointSteps` more.
    bool CheckpointDue() const;
    void RecordCheckpoint(std::uint64_t hash);
    std::uint64_t Steps() const { return steps.Count(); }

    // The recording so far, with the match's result (empty when it was left before its end).
    Recording Finish(const std::string& result) const;

private:
    static ControllerSample SampleOf(const MouseState* record);

    Recording header;
    std::vector<const MouseState*> controllers;
    std::vector<ControllerTrack> tracks;
    StepTimes steps;
    RecordingClock clock;
    std::vector<Checkpoint> checkpoints;
};
