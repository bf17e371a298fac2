#pragma once

// A UniformSource that returns given draws in turn, cycling when they run out.

#include "page/uniformsource.h"

#include <QList>

class ForcedSource final : public UniformSource {
public:
    explicit ForcedSource(QList<double> draws)
        : draws_(std::move(draws))
    {
    }
    void seed(quint32 value) override
    {
        seeds.append(value);
        next_ = 0;
    }
    double next() override { return draws_.isEmpty() ? 0.0 : draws_[next_++ % draws_.size()]; }

    QList<quint32> seeds;

private:
    QList<double> draws_;
    qsizetype next_ = 0;
};
