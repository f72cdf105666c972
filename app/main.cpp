#include "platform/QV_Application.h"

int main(int argc, char** argv)
{
    return QV_RunApplication(argc, argv);
}
