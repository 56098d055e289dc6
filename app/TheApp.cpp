// The one application object. Nothing in the program names it: the program links the app
// layer's library whole so that it is kept, and the framework finds it through AfxGetApp.

#include "app/GraphApp.h"

CGraphApp theApp;
