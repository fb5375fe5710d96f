#include "output/OutputWriter.h"
// The writing operations are pure interfaces; this file gives the library a
// home for them and checks that the header stands on its own.
