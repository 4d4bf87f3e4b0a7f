#pragma once

#include "platform/audio/synth/Envelope.h"
#include "platform/audio/synth/Oscillator.h"
#include "platform/audio/synth/Signal.h"

namespace engine::synth {

// One played note: the building block for jingles, menu music and radio songs.
struct Note {
    double startSeconds = 0.0;
    double frequencyHz = 440.0;
    double gateSeconds = 0.25;  // key held this long; the release follows
    float gain = 0.5f;
};

struct Voice {
    Waveform waveform = Waveform::Triangle;
    Adsr envelope;
    double lowpassHz = 8000.0;
};

double midiToHz(double midiNote);
// Adds the note into `target`, cut where the buffer ends.
void addNote(Signal& target, int sampleRate, const Voice& voice, const Note& note);

}  // namespace engine::synth
