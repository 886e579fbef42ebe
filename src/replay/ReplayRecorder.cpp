/*
 * Gathers a match in memory and hands it out as one Recording. Begin sets the controllers and
 * opens a track for each; RecordStep then adds one time to the steps and one sample to every
 * track, so that the same index means the same robot in the line-up, the controllers and the
 * tracks. Finish copies what has been gathered and changes nothing, so it can be asked at any
 * point of the match.
 */
#include "replay/ReplayRecorder.h"

#include "input/MouseState.h"
#include "replay/ReplayWriter.h"

ReplayRecorder::ReplayRecorder(std::uint64_t rulesHash)
{
    header.gameVersion = ReplayWriter::GameVersion();
    header.rulesHash = rulesHash;
}

void ReplayRecorder::Begin(std::vector<LineUpEntry> lineUp, std::vector<const MouseState*> records)
{
    header.lineUp = std::move(lineUp);
    controllers = std::move(records);
    tracks.clear();
    // A short list is filled up with null records and a long one is cut, so that RecordStep can
    // index controllers by track. SampleOf turns a null record into a default sample.
    controllers.resize(header.lineUp.size(), nullptr);
    tracks.reserve(controllers.size());
    for (const MouseState* record : controllers)
    {
        tracks.emplace_back(SampleOf(record));
    }
}

ControllerSample ReplayRecorder::SampleOf(const MouseState* record)
{
    if (!record)
    {
        return ControllerSample{};
    }
    return ControllerSample{record->x,    record->y,     record->wheel,
                            record->left, record->right, record->connected};
}

void ReplayRecorder::RecordStep(float milliseconds)
{
    steps.Append(milliseconds);
    for (std::size_t n = 0; n < tracks.size(); ++n)
    {
        tracks[n].Append(SampleOf(controllers[n]));
    }
}

void ReplayRecorder::SkipStandstill()
{
    for (std::size_t n = 0; n < tracks.size(); ++n)
    {
        tracks[n].Skip(SampleOf(controllers[n]));
    }
}

bool ReplayRecorder::CheckpointDue() const
{
    // Zero steps are ruled out first, since 0 % CheckpointSteps is 0 as well and would make a
    // checkpoint due before the first step.
    return steps.Count() > 0 && steps.Count() % Recording::CheckpointSteps == 0;
}

void ReplayRecorder::RecordCheckpoint(std::uint64_t hash)
{
    checkpoints.push_back(Checkpoint{steps.Count(), hash});
}

Recording ReplayRecorder::Finish(const std::string& result) const
{
    Recording recording = header;
    recording.clockReads = clock.Reads();
    recording.stepCount = steps.Count();
    recording.stepTimes = steps;
    for (const ControllerTrack& track : tracks)
    {
        recording.tracks.push_back(track.Bytes());
    }
    recording.checkpoints = checkpoints;
    recording.result = result;
    return recording;
}
