#include "app/Export.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/MainDialog.h"
#include "app/StartState.h"
#include "graph/GraphDialog.h"

int ExportPicture(const CommandLineOptions& options, std::size_t pointLimit)
{
    const std::string& path = *options.exportPath;
    // The main dialog is never made a window here: it only reads the data as at start-up,
    // with the same messages on stderr, into the graph window it carries.
    CMainDialog main(nullptr);
    if (options.dataFile)
        main.m_startupFile = *options.dataFile;
    main.UseReadOptions(options);
    main.m_graph.m_pointLimit = pointLimit;
    std::vector<float> values(2 * static_cast<std::size_t>(kMaxDataPoints));
    float* const yValues = values.data();
    float* const xValues = values.data() + kMaxDataPoints;
    const int count = main.ReadStartupData(xValues, yValues);
    if (!main.m_readError.empty())
        return 1;  // said on stderr by the read
    // An empty frame is no picture of the file: a script must not take it for one.
    if (count == 0) {
        std::fprintf(stderr, "%scannot write %s: no data points in %s\n", kMessagePrefix,
                     path.c_str(), main.m_graph.m_filePath);
        return 1;
    }

    CGraphDialog& graph = main.m_graph;
    graph.ShowStartPoints(xValues, yValues, count, kStartupOptions);
    std::string error = "the graph window cannot be made";
    bool written = false;
    if (graph.CreateHidden(nullptr)) {
        if (options.exportWidth > 0 && options.exportHeight > 0)
            graph.SetClientSize(options.exportWidth, options.exportHeight);
        // The start state is set on the sized window, as the window's start sets it, so
        // that the picture is the one the window would show.
        if (ApplyStartState(graph, options))
            written = graph.DrawPictureTo(path, error);
        else
            error = "the start state was refused";
        graph.DestroyWindow();
    }
    if (!written) {
        std::fprintf(stderr, "%scannot write %s: %s\n", kMessagePrefix, path.c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}
