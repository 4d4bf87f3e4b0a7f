#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Instruments.h"

namespace musicgen {

enum class ChordStyle { Sustain, Arpeggio, BoomChick, OffbeatStabs, Chug, Sparse };
enum class BassStyle { HalfNotes, RootFifth, Eighths, Sub };

// What makes a genre sound like itself: tempo and feel, its chords and who plays them, its drums.
struct Genre {
    std::string name;
    double bpm = 120.0;
    double swing = 0.0;  // delay of every second sixteenth, in sixteenths
    bool major = true;
    int keyLow = 50, keyHigh = 57;  // the key's root note, chosen per song within this range
    std::vector<std::vector<int>> progressions;  // scale degrees, one chord a bar
    Instrument chords = Instrument::Pad;
    ChordStyle chordStyle = ChordStyle::Sustain;
    Instrument pad = Instrument::Pad;  // sustained bed under the chords; Pad gain 0 for none
    float padGain = 0.0f;
    Instrument bass = Instrument::Bass;
    BassStyle bassStyle = BassStyle::HalfNotes;
    Instrument lead = Instrument::Lead;
    double leadDensity = 0.5;  // chance of a note on each eighth
    // Sixteen steps a bar: 'x' hit, 'o' softer; empty for no drums.
    std::string kick, snare, hat, openHat;
    Drum snareDrum = Drum::Snare;
};

const std::vector<Genre>& radioGenres();
const Genre& menuGenre();

// Composes and renders one song of the genre: mono at kRate, peak below 0.9, about 60 to 90 s.
Track composeSong(const Genre& genre, std::uint64_t seed);

}  // namespace musicgen
