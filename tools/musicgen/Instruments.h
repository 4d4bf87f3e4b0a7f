#pragma once

#include <cstdint>
#include <vector>

// The generator's small synthesiser: every instrument adds one note into a mono float track.
namespace musicgen {

inline constexpr int kRate = 22050;
using Track = std::vector<float>;

// Seeded generator: the same seed composes the same song everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next();
    double uniform();  // 0 ... 1
    int range(int low, int high);  // low ... high - 1
    double noise() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

double midiHz(double note);

enum class Instrument {
    Pluck,   // a plucked string (guitar, banjo)
    Piano,   // struck string: decaying partials
    Pad,     // slow detuned saws (strings, synth pad)
    Lead,    // square lead with vibrato
    Fiddle,  // bowed saw with vibrato
    Bass,    // plucked saw bass
    Sub,     // deep sine with a pitch drop (808)
    Power,   // distorted root and fifth (rock guitar)
    Bell,    // bright struck bell
    Organ,   // drawbar sines
};

enum class Drum { Kick, Snare, Hat, OpenHat, Clap, Rim };

// Adds a note: start and length in seconds, gain 0 ... 1.
void addNote(Track& track, Instrument instrument, double start, double seconds, double midiNote, float gain, Rng& rng);
void addDrum(Track& track, Drum drum, double start, float gain, Rng& rng);

}  // namespace musicgen
