#pragma once

// The player's music and effects volume, kept in the preferences ("MUSIC_VOLUME", "SFX_VOLUME",
// floats 0 ... 1, default 1). Music scales the radio and the garage music; effects everything the
// truck makes.
namespace sound {

inline constexpr const char* kMusicVolumeKey = "MUSIC_VOLUME";
inline constexpr const char* kEffectsVolumeKey = "SFX_VOLUME";

float musicVolume();
float effectsVolume();
// Stored at once; values outside 0 ... 1 are brought into it.
void setMusicVolume(float volume);
void setEffectsVolume(float volume);

}  // namespace sound
