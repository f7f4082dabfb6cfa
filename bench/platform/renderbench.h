#pragma once
// The frame time of a 3D view: its scene drawn again and again into one
// picture, by one renderer as a view keeps it.

#include "platform/scene3drender.h"

#include <QImage>
#include <benchmark/benchmark.h>

inline void renderFrames(benchmark::State &state, const scene3d::Scene &scene, QSize size = {800, 600})
{
    scene3d::Renderer renderer;
    QImage image(size, QImage::Format_RGB32);
    renderer.render(scene, image);
    for (auto _ : state) {
        renderer.render(scene, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
