// Renders every clip builder to WAV files in a folder and prints what a listener would judge:
// loudness, pitch, brightness, how tone-like it is and whether the loop seam jumps.
//   soundcheck [output-folder]   (default /tmp/haulier-sounds)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/audio/synth/Analysis.h"
#include "platform/audio/synth/VehicleClips.h"

using namespace engine;
using namespace engine::synth;

// The measurements are only printed for a person to judge. The exit code depends on the WAV files
// alone: 1 if at least one could not be written.
int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp/haulier-sounds";
    std::error_code ec;
    // The error code overload keeps a folder that cannot be made from throwing.
    std::filesystem::create_directories(folder, ec);

    std::vector<AudioClip> clips;
    // The engine is rendered at both ends of its use: 850 rpm without load and 1900 rpm at 0.8
    // load.
    clips.push_back(buildEngineLoop({.name = "engine_idle", .rpm = 850.0f, .load = 0.0f}));
    clips.push_back(buildEngineLoop({.name = "engine_drive", .rpm = 1900.0f, .load = 0.8f}));
    clips.push_back(buildAirHorn());
    clips.push_back(buildReversingBeeper());
    clips.push_back(buildIndicatorTick(true));
    clips.push_back(buildIndicatorTick(false));
    clips.push_back(buildAirBrakeHiss());

    // The column widths repeat those of the row format below, so the two change together. The last
    // column holds two numbers, the seam jump and jumpP999 to compare it with.
    std::printf("%-16s %6s %6s %7s %5s %8s %8s %8s %8s %6s %7s\n", "clip", "sec", "peak", "rms_db", "clip",
                "zc_hz", "dom_hz", "fund_hz", "cent_hz", "tonal", "seam");
    int failures = 0;
    for (const AudioClip& clip : clips) {
        const ClipMeasurements m = measureClip(clip);
        std::printf("%-16s %6.2f %6.3f %7.1f %5zu %8.1f %8.1f %8.1f %8.1f %6.3f %7.4f/%.4f\n", clip.name().c_str(),
                    m.seconds, m.peak, m.rmsDb, m.clippedSamples, m.zeroCrossingHz, m.dominantHz, m.fundamentalHz,
                    m.centroidHz, m.tonality, m.seamJump, m.jumpP999);
        // A failed file is counted and the loop goes on, so the table still lists every clip.
        if (!writeWav(folder + "/" + clip.name() + ".wav", clip.toInt16())) ++failures;
    }
    std::printf("wrote %zu clips to %s\n", clips.size(), folder.c_str());
    return failures == 0 ? 0 : 1;
}
