#pragma once
// Start-up registration of the command-line program's modules. Static
// libraries drop object files nobody references, so no module registers itself:
// this function names each module's registration.
// The main body calls RegisterCoreClasses once, before the application object
// exists; the GUI build then calls RegisterUiClasses (ui/register_ui_classes.h).
//
// It makes the modules' by-name classes known (TRttiUtil::KeepClass) and fills
// the application frame's seams (TAppParts) with the modules' objects: each
// module declares the seam it implements and offers it here; the modules below
// app never reach the frame themselves.
void RegisterCoreClasses();
