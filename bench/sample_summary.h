#pragma once
// The median and the spread of a set of measurements: quartiles interpolated between
// neighbouring samples, and the extremes. An empty set gives all zeros.

#include <vector>

struct SampleSummary {
    double median = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
    double minimum = 0;
    double maximum = 0;
};

SampleSummary Summarize(std::vector<double> samples);
