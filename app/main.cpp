// vorlin and vorlin-lite: the same entry, built twice.
#include "app/Screen.h"
#include "app/StartUp.h"
#include "host/Backend.h"

int main(int argumentCount, char** arguments) {
    if (!host::StartHost()) return 1;
    if (StartUp(argumentCount, arguments, StartScreen) == StartUpOutcome::Continue) {
        StartSession();
        RunMainLoop();
        EndSession();
        ShutDown(CloseScreen);
    }
    host::StopHost();
    return 0;
}
