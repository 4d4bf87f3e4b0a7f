#include "gameplay/GameController.h"

#include "controls/AxisButtonsControler.h"

bool GameController::inGame = false;
float GameController::currentDistanceMission = 0.0f;
engine::Ref<AxisButtonsControler> GameController::instance;
