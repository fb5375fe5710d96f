/*
 * Gives the run's single TProgram, created on the first call.
 */
#include "app/Program.h"

TProgram& Program()
{
    static TProgram program;
    return program;
}
