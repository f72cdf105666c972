#pragma once
// The view classes that window layouts name: the layout loader knows them once the
// start-up has registered them.

void QV_RegisterFxNestPreviewViewClass();
void QV_RegisterAutotraceViewClasses();
void QV_RegisterCutViewClasses();

// Registers every view class above, the previews' and the mat's scroll view.
void Mivo_InstallBridgeViewClasses();
// True once they are registered.
bool Mivo_BridgeViewClassesInstalled();
