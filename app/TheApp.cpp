// The one application object. Nothing in the program names it: the program links the whole
// library so that it is kept, and the framework finds it through AfxGetApp.

#include "app/GraphApp.h"

CGraphApp theApp;
