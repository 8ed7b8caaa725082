// The kit's sounds: each loaded sound has a few voices played in turn.
#pragma once

// A new sound with voiceCount voices (1..10), or -1 when the file is missing or cannot be decoded.
int LoadSound(const char* path, int voiceCount, int flag);
// mode 0 waits for the end, 1 and 2 play once in the background, 3 loops; fromStart 1 rewinds.
int PlaySound(int sound, int mode, int fromStart);
// volume 0..255 on the logarithmic curve; kept for every later play.
int SetSoundVolume(int volume, int sound);
// Stops every voice at once; what they were playing fades out at the output over 5 ms, so a stop
// does not click (nor does a play that cuts a voice off).
int StopSound(int sound);
// 1 while any voice plays, 0 when none does, -1 for a bad handle.
int IsSoundPlaying(int sound);
