// Compiled against one layer at a time by the layers test: only platform/qt may find a Qt
// header, so this must fail to compile everywhere else.
#include <QString>

int TrazelProbeIncludesQt() { return QString().size(); }
