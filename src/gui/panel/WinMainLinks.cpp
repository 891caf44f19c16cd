#include "panel/WinMain.h"

// The name, version and build labels and the version check come with their own change; their
// events are connected already.
void WinMain::StaticTextVersion_MouseDown() {}
void WinMain::StaticTextVersion_MouseUp(QPoint) {}
void WinMain::StaticTextVersion_MouseEnter() {}
void WinMain::StaticTextVersion_MouseExit() {}
void WinMain::StaticTextNomProg_MouseDown() {}
void WinMain::StaticTextNomProg_MouseUp(QPoint) {}
void WinMain::StaticTextNomProg_MouseEnter() {}
void WinMain::StaticTextNomProg_MouseExit() {}
void WinMain::StaticTextBuild_MouseDown() {}
void WinMain::StaticTextBuild_MouseUp(QPoint) {}
void WinMain::StaticTextBuild_MouseEnter() {}
void WinMain::StaticTextBuild_MouseExit() {}
void WinMain::Socket_Ver_MaJ_Error(int) {}
void WinMain::Socket_Ver_MaJ_PageReceived() {}
