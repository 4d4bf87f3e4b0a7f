#include "sound/MenuSFX.h"

bool MenuSFX::isPlaying = false;

void MenuSFX::PlaySFX() { isPlaying = true; }
void MenuSFX::StopPlaySFX() { isPlaying = false; }
