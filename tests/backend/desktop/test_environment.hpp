#pragma once

#include <string>

namespace sw::testing {

// Gives the desktop tests an X display: the one in DISPLAY, or else a private Xvfb started for
// this test process and stopped when it exits (CI has no display of its own). False when
// there is neither, so the caller can skip.
bool EnsureDisplay();

// Sends every sound device this test process opens to a WAV file instead of the speakers, by
// pointing OpenAL at a configuration of its wave writer; returns the file's path. The file
// is rewritten each time a device opens and complete once it closes. OpenAL reads its
// configuration once per process, so every test that may open a device calls this first.
std::string WaveAudioFile();

}  // namespace sw::testing
