#pragma once

// Pseudo-random numbers uniform in [0, 1) behind a small interface, so tests
// can force the answer orders.

#include <QTime>

#include <random>

// The draws behind the answer orders: numbers in [0, 1), seeded once per page.
class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual void seed(quint32 value) = 0;
    virtual double next() = 0;
};

// The program's draws: a Mersenne Twister, uniform in [0, 1).
class StandardUniformSource final : public UniformSource {
public:
    void seed(quint32 value) override { engine_.seed(value); }
    double next() override { return distribution_(engine_); }

private:
    std::mt19937 engine_;
    std::uniform_real_distribution<double> distribution_{0.0, 1.0};
};

// The seed for a page: the seconds since midnight of the local time of day.
quint32 secondsSinceMidnight(const QTime& now = QTime::currentTime());
