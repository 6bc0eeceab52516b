/*
 * Parses the command line and makes RunApp's result the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return RunApp(CommandLine::Parse(argc, argv)); }
