#include "app/Application.h"
#include "menu/StartMeny.h"

int main()
{
    Application game([] { return std::make_unique<StartMeny>(); });
    return game.Run();
}
