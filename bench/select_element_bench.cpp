// SPDX-License-Identifier: GPL-3.0-or-later
// One selection in the shown main window: SelectElement rewriting the panel, and the same with
// the repaint it causes. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run on demand: build/bench/select_element_bench
#include "application.h"
#include "catalogue.h"
#include "form1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// Built in main(), once the application exists, and gone before it is.
std::optional<ui::Form1> form;

// The offscreen platform warns about what it cannot do; that says nothing about the program.
QtMessageHandler previousHandler = nullptr;
void dropPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support"))) {
        previousHandler(type, context, text);
    }
}

// Every element in turn, so each call really changes the panel.
int nextElement(int z)
{
    return z == model::kLastElement ? model::kFirstElement : z + 1;
}

} // namespace

static void BM_SelectElement(benchmark::State& state)
{
    int z = model::kFirstElement;
    for (auto _ : state) {
        form->SelectElement(z);
        z = nextElement(z);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SelectElement);

// What the user waits for: the selection, then the labels it changed drawn again.
static void BM_SelectElementAndPaint(benchmark::State& state)
{
    int z = model::kFirstElement;
    for (auto _ : state) {
        form->SelectElement(z);
        QCoreApplication::processEvents();
        z = nextElement(z);
    }
}
BENCHMARK(BM_SelectElementAndPaint);

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    previousHandler = qInstallMessageHandler(dropPlatformWarnings);
    platform::initialiseApplication(application);
    form.emplace();
    form->show();
    QCoreApplication::processEvents(); // the first frame, before any measurement

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    form.reset();
    return 0;
}
