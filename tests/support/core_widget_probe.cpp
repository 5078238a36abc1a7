// Compiled only by the structure check, which expects this to fail: the core must not see widgets.
#include <QtWidgets/QWidget>

int main()
{
    return 0;
}
