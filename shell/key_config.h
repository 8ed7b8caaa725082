// The key configuration: joypad buttons 1 to 10 for the five actions. The keyboard keys are fixed.
#pragma once
#include <string>

// Edits working copies of the five pad masks; only "変更をセーブして戻る" makes them live and saves.
void RunKeyConfigMenu();

// The button a binding shows: "1" to "10" for exactly one of those buttons, "？" for anything else.
std::string PadBindingText(int mask);
