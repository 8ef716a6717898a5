/*
 * Hands the command line to kd::Run and exits with its result.
 */
#include "app/App.h"

int main(int argc, char** argv) { return kd::Run(argc, argv); }
