/*
 * Turns a genre description and a seed into a finished mono track. The genre tables supply tempo,
 * key range, chord progressions, instruments and drum patterns; composeSong draws the length, key,
 * progressions and two tunes from the seed, then writes the song bar by bar into separate part
 * buffers. Notes are held as scale steps until the last moment, so one tune fits any key and
 * chord. At the end the parts are mixed, softly limited and faded.
 */
#include "Composer.h"

#include <algorithm>
#include <cmath>

namespace musicgen {
namespace {

// Semitones of the seven scale steps above the key; the minor table is the natural minor.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Semitones above the key of a scale step (any integer, octaves wrap).
int stepSemitones(bool major, int step) {
    // floor rather than integer division, which would round toward zero: step -1 becomes octave
    // -1, index 6, and in major 11 - 12 = -1 semitone.
    const int octave = static_cast<int>(std::floor(step / 7.0));
    const int index = step - octave * 7;
    return (major ? kMajor : kMinor)[index] + 12 * octave;
}

// One buffer per part, all of equal length, so the mix can weigh them separately and share a
// single index.
struct Parts {
    Track chords, pad, bass, lead, drums;
    explicit Parts(std::size_t frames) : chords(frames, 0.0f), pad(frames, 0.0f), bass(frames, 0.0f), lead(frames, 0.0f), drums(frames, 0.0f) {}
};

// Only Verse and Chorus carry the lead; Intro has no drums, and Outro drops them in its last bar.
enum class Section { Intro, Verse, Chorus, Outro };

// A two-bar tune as scale steps per eighth (-100 = rest), drawn as a walk that leans on chord tones.
std::vector<int> makeMotif(const Genre& g, Rng& rng, int centre) {
    std::vector<int> motif(16, -100);
    int step = centre;
    for (int i = 0; i < 16; ++i) {
        // The first eighth of each half bar.
        const bool strong = i % 4 == 0;
        // A skipped slot stays a rest and leaves `step` alone, so the walk resumes from the last
        // sounding note. Strong slots get 0.3 more chance: a density of 0.3 becomes 0.6 there.
        if (rng.uniform() > (strong ? std::min(1.0, g.leadDensity + 0.3) : g.leadDensity)) continue;
        step += rng.range(-2, 3);
        // Snaps to an even distance from the centre, because chords are stacked from every second
        // scale step. With centre 7, step 10 gives 7 + 2 * round(1.5) = 11.
        if (strong) step = centre + 2 * static_cast<int>(std::round((step - centre) / 2.0));  // a chord tone
        // Both limits are an even distance from the centre, so clamping keeps a chord tone a chord
        // tone.
        step = std::clamp(step, centre - 4, centre + 6);
        motif[static_cast<std::size_t>(i)] = step;
    }
    return motif;
}

}  // namespace

// Built once on the first call; the reference stays valid afterwards. A field that a genre does
// not set keeps its default from Genre, which is how a genre without patterns or pad gain goes
// without drums or pad.
const std::vector<Genre>& radioGenres() {
    static const std::vector<Genre> genres = [] {
        std::vector<Genre> out;
        Genre classic;
        classic.name = "Classic";
        classic.bpm = 66;
        classic.major = true;
        classic.keyLow = 57, classic.keyHigh = 64;
        // Degrees count from 0, so {0, 5, 3, 4} is the chords on the first, sixth, fourth and
        // fifth notes of the scale, a bar each.
        classic.progressions = {{0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 4, 5, 2}};
        classic.chords = Instrument::Piano;
        classic.chordStyle = ChordStyle::Arpeggio;
        classic.padGain = 0.35f;
        classic.bass = Instrument::Piano;
        classic.bassStyle = BassStyle::HalfNotes;
        classic.lead = Instrument::Fiddle;
        classic.leadDensity = 0.3;
        out.push_back(classic);

        Genre country;
        country.name = "Country";
        country.bpm = 104;
        country.keyLow = 50, country.keyHigh = 57;
        country.progressions = {{0, 3, 4, 0}, {0, 0, 3, 4}, {0, 4, 3, 0}};
        country.chords = Instrument::Pluck;
        country.chordStyle = ChordStyle::BoomChick;
        country.bass = Instrument::Bass;
        country.bassStyle = BassStyle::RootFifth;
        country.lead = Instrument::Fiddle;
        country.leadDensity = 0.55;
        // Four characters make a beat: this kick falls on beats one and three, the snare below on
        // two and four.
        country.kick = "x.......x.......";
        country.snare = "....x.......x...";
        country.hat = "o.o.o.o.o.o.o.o.";
        country.snareDrum = Drum::Rim;
        out.push_back(country);

        Genre pop;
        pop.name = "Pop";
        pop.bpm = 120;
        pop.keyLow = 55, pop.keyHigh = 62;
        pop.progressions = {{5, 3, 0, 4}, {0, 4, 5, 3}, {3, 4, 0, 5}};
        pop.chords = Instrument::Organ;
        pop.chordStyle = ChordStyle::OffbeatStabs;
        pop.padGain = 0.3f;
        pop.bass = Instrument::Bass;
        pop.bassStyle = BassStyle::Eighths;
        pop.lead = Instrument::Lead;
        pop.leadDensity = 0.6;
        pop.kick = "x...x...x...x...";
        pop.snare = "....x.......x...";
        pop.hat = "x.x.x.x.x.x.x.x.";
        pop.openHat = "..x...x...x...x.";
        pop.snareDrum = Drum::Clap;
        out.push_back(pop);

        Genre rap;
        rap.name = "Rap";
        rap.bpm = 88;
        // At 88 bpm a sixteenth lasts about 0.17 s, so every second one comes about 0.043 s late.
        rap.swing = 0.25;
        rap.major = false;
        rap.keyLow = 45, rap.keyHigh = 52;
        rap.progressions = {{0, 5, 2, 6}, {0, 0, 5, 4}, {0, 3, 5, 4}};
        rap.chords = Instrument::Bell;
        rap.chordStyle = ChordStyle::Sparse;
        rap.padGain = 0.2f;
        rap.bass = Instrument::Sub;
        rap.bassStyle = BassStyle::Sub;
        rap.lead = Instrument::Bell;
        rap.leadDensity = 0.25;
        // The hit at step 10 coincides with the second note of BassStyle::Sub.
        rap.kick = "x.....x...x.....";
        rap.snare = "....x.......x...";
        rap.hat = "xoxoxoxoxoxoxoxo";
        out.push_back(rap);

        Genre rock;
        rock.name = "Rock";
        rock.bpm = 152;
        rock.major = false;
        rock.keyLow = 40, rock.keyHigh = 47;
        rock.progressions = {{0, 6, 5, 0}, {0, 3, 6, 0}, {0, 5, 3, 4}};
        rock.chords = Instrument::Power;
        rock.chordStyle = ChordStyle::Chug;
        rock.bass = Instrument::Bass;
        rock.bassStyle = BassStyle::Eighths;
        rock.lead = Instrument::Power;
        rock.leadDensity = 0.45;
        rock.kick = "x.......x.......";
        rock.snare = "....x.......x...";
        rock.hat = "x.x.x.x.x.x.x.x.";
        rock.openHat = "..............x.";
        out.push_back(rock);
        return out;
    }();
    return genres;
}

const Genre& menuGenre() {
    static const Genre menu = [] {
        Genre g;
        g.name = "Menu";
        g.bpm = 96;
        g.keyLow = 52, g.keyHigh = 53;
        // With a single progression, verse and chorus share their chords and differ in the tune.
        g.progressions = {{0, 4, 5, 3}};
        g.chords = Instrument::Bell;
        g.chordStyle = ChordStyle::Arpeggio;
        g.padGain = 0.45f;
        g.bass = Instrument::Bass;
        g.bassStyle = BassStyle::HalfNotes;
        g.lead = Instrument::Piano;
        g.leadDensity = 0.3;
        g.kick = "x.......x.......";
        g.hat = "....o.......o...";
        return g;
    }();
    return menu;
}

Track composeSong(const Genre& g, std::uint64_t seed) {
    // This one generator serves length, key, progressions and motifs in that order; adding or
    // moving a draw changes what a given seed yields from there on.
    Rng rng(seed);
    const double beat = 60.0 / g.bpm;
    const double bar = 4.0 * beat;
    const double sixteenth = beat / 4.0;
    const double target = 62.0 + 24.0 * rng.uniform();
    // Whole bars only: at 120 bpm a bar lasts 2 s, so a target of 76 s gives 38 bars.
    const int bars = std::max(8, static_cast<int>(std::round(target / bar)));
    const double seconds = bars * bar + 2.5;  // room for the last chord to ring
    Parts p(static_cast<std::size_t>(seconds * kRate));

    // The upper end is passed as one past the last choice, as with the progression sizes below.
    const int key = rng.range(g.keyLow, g.keyHigh + 1);
    const std::vector<int>& progression = g.progressions[static_cast<std::size_t>(rng.range(0, static_cast<int>(g.progressions.size())))];
    // Drawn independently of the verse, so both may get the same progression.
    const std::vector<int>& chorusProgression = g.progressions[static_cast<std::size_t>(rng.range(0, static_cast<int>(g.progressions.size())))];
    // Step 7 stands for the chord's root, since 7 is subtracted when the note is played; the
    // chorus tune circles two steps higher.
    const std::vector<int> verseMotif = makeMotif(g, rng, 7);
    const std::vector<int> chorusMotif = makeMotif(g, rng, 9);
    const int intro = bars >= 24 ? 4 : 2;

    auto time16 = [&](int barIndex, int step) {
        // Only odd sixteenths are delayed, so beats and eighths stay on the grid.
        const double swingDelay = (step % 2 == 1) ? g.swing * sixteenth : 0.0;
        return barIndex * bar + step * sixteenth + swingDelay;
    };

    for (int b = 0; b < bars; ++b) {
        // Verse and chorus alternate in blocks of eight bars. With 38 bars: intro 0 to 3, verse 4
        // to 11, chorus 12 to 19, verse 20 to 27, chorus 28 to 35, outro 36 and 37.
        const Section section = b < intro ? Section::Intro : b >= bars - 2 ? Section::Outro : ((b - intro) / 8) % 2 == 1 ? Section::Chorus : Section::Verse;
        const std::vector<int>& prog = section == Section::Chorus ? chorusProgression : progression;
        const int degree = prog[static_cast<std::size_t>(b % static_cast<int>(prog.size()))];
        const int chordRoot = key + stepSemitones(g.major, degree);
        // Every second scale step from the degree, an octave above chordRoot. The scale decides
        // the chord's colour: degree 5 in major gives 9, 12 and 16 semitones, a minor triad.
        const int triad[3] = {key + 12 + stepSemitones(g.major, degree), key + 12 + stepSemitones(g.major, degree + 2),
                              key + 12 + stepSemitones(g.major, degree + 4)};
        const double t0 = b * bar;
        const float lift = section == Section::Chorus ? 1.0f : 0.85f;
        const bool last = b == bars - 1;

        // In the last bar the pad holds half a bar longer and rings into the extra time at the
        // end.
        if (g.padGain > 0.0f)
            for (int n : triad) addNote(p.pad, g.pad, t0, last ? bar * 1.5 : bar, n, g.padGain, rng);
        switch (g.chordStyle) {
            case ChordStyle::Sustain:
                for (int n : triad) addNote(p.chords, g.chords, t0, bar, n, 0.5f, rng);
                break;
            case ChordStyle::Arpeggio:
                for (int i = 0; i < 8; ++i) {
                    // Runs up the triad to the root an octave higher, then comes back through
                    // third, root, fifth and third.
                    const int n = triad[(i < 4 ? i : 8 - i) % 3] + (i == 3 ? 12 : 0);
                    addNote(p.chords, g.chords, t0 + i * beat / 2.0, beat / 2.0, n, i % 2 == 0 ? 0.55f : 0.4f, rng);
                }
                break;
            case ChordStyle::BoomChick:
                // Chords on beats two and four, their notes 12 ms apart like a strum. RootFifth
                // bass fills beats one and three.
                for (int beatIndex : {1, 3})
                    for (int k = 0; k < 3; ++k)
                        addNote(p.chords, g.chords, t0 + beatIndex * beat + k * 0.012, beat * 0.8, triad[k], 0.45f, rng);
                break;
            case ChordStyle::OffbeatStabs:
                for (int i = 0; i < 4; ++i)
                    for (int n : triad) addNote(p.chords, g.chords, t0 + i * beat + beat / 2.0, beat * 0.3, n, 0.35f, rng);
                break;
            case ChordStyle::Chug:
                for (int i = 0; i < 8; ++i) addNote(p.chords, g.chords, t0 + i * beat / 2.0, beat * 0.4, chordRoot, i % 4 == 0 ? 0.6f : 0.45f, rng);
                break;
            case ChordStyle::Sparse:
                addNote(p.chords, g.chords, t0, bar * 0.5, triad[0], 0.5f, rng);
                addNote(p.chords, g.chords, t0 + beat * 1.5, bar * 0.3, triad[2], 0.4f, rng);
                break;
        }
        switch (g.bassStyle) {
            case BassStyle::HalfNotes:
                addNote(p.bass, g.bass, t0, beat * 1.9, chordRoot - 12, 0.6f, rng);
                addNote(p.bass, g.bass, t0 + 2.0 * beat, beat * 1.9, chordRoot - 12, 0.5f, rng);
                break;
            case BassStyle::RootFifth:
                addNote(p.bass, g.bass, t0, beat * 0.9, chordRoot - 12, 0.7f, rng);
                // Seven semitones above the bass root at chordRoot - 12, a fifth.
                addNote(p.bass, g.bass, t0 + 2.0 * beat, beat * 0.9, chordRoot - 5, 0.6f, rng);
                break;
            case BassStyle::Eighths:
                for (int i = 0; i < 8; ++i) addNote(p.bass, g.bass, t0 + i * beat / 2.0, beat * 0.42, chordRoot - 12, 0.55f, rng);
                break;
            case BassStyle::Sub:
                addNote(p.bass, g.bass, t0, beat * 1.4, chordRoot - 12, 0.8f, rng);
                addNote(p.bass, g.bass, time16(b, 10), beat * 1.2, chordRoot - 12, 0.7f, rng);
                break;
        }
        if (section == Section::Verse || section == Section::Chorus) {
            const std::vector<int>& motif = section == Section::Chorus ? chorusMotif : verseMotif;
            for (int i = 0; i < 8; ++i) {
                // Even bars play the first half of the two-bar motif, odd bars the second.
                int step = motif[static_cast<std::size_t>((b % 2) * 8 + i)];
                // Must come before the shift below, which would turn the rest marker into -99 and
                // sound it as a note.
                if (step == -100) continue;
                // Every fourth bar the tune answers itself a step higher.
                if (b % 4 == 3) step += 1;
                // Adding the chord's degree moves the tune along with the harmony. In major with
                // key 57, degree 5 and step 9 give scale step 7, an octave, so the note is 57 + 12
                // + 12 = 81.
                const int note = key + 12 + stepSemitones(g.major, degree + step - 7);
                // i * 2 is always even, so swing leaves the lead untouched.
                addNote(p.lead, g.lead, time16(b, i * 2), beat * 0.45, note, 0.5f * lift, rng);
            }
        }
        const bool drums = section != Section::Intro && !last;
        if (drums) {
            auto hits = [&](const std::string& pattern, Drum drum, float gain) {
                // An empty pattern plays nothing, and steps beyond the bar's sixteen are ignored.
                for (std::size_t s = 0; s < pattern.size() && s < 16; ++s) {
                    if (pattern[s] == '.') continue;
                    addDrum(p.drums, drum, time16(b, static_cast<int>(s)), (pattern[s] == 'x' ? 1.0f : 0.55f) * gain, rng);
                }
            };
            hits(g.kick, Drum::Kick, 0.9f);
            hits(g.snare, g.snareDrum, 0.6f * lift);
            hits(g.hat, Drum::Hat, 0.35f);
            hits(g.openHat, Drum::OpenHat, 0.3f);
        }
    }

    Track mix(p.chords.size(), 0.0f);
    for (std::size_t i = 0; i < mix.size(); ++i)
        mix[i] = 0.55f * p.chords[i] + 0.5f * p.pad[i] + 0.6f * p.bass[i] + 0.5f * p.lead[i] + 0.7f * p.drums[i];
    // The tiny starting value keeps the division below finite when the mix is silent.
    float peak = 1e-6f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // The loudest sample enters tanh at 1.6 and leaves at 0.89. Quieter ones gain: half the peak
    // comes out at about 0.64 instead of 0.445, which evens out the loudness without hard
    // clipping.
    const float drive = 1.6f / peak;
    const float norm = 0.89f / std::tanh(1.6f);
    // A quarter second in and two seconds out; the fade-out fits inside the 2.5 s added after the
    // last bar.
    const std::size_t fadeIn = kRate / 4, fadeOut = static_cast<std::size_t>(2.0 * kRate);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        float v = norm * std::tanh(drive * mix[i]);
        if (i < fadeIn) v *= static_cast<float>(i) / fadeIn;
        if (i + fadeOut > mix.size()) v *= static_cast<float>(mix.size() - i) / fadeOut;
        mix[i] = v;
    }
    return mix;
}

}  // namespace musicgen
