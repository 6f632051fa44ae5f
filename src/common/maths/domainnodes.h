#pragma once
// The nodes of a domain cut into equal steps, as the samplers take them and the value tables
// print them beside their values.

namespace jorvane {

// Node j of the domain min … max cut into n steps: min + j·(max − min)/n, node 0 the bound
// min and node n the bound max themselves. The node is that of the bounds as they are written
// (their shortest decimals, as the user typed them), worked out exactly and rounded once: over
// −1 … 1.3 in 23 steps node 10 is 0 and over −4 … 4 in 40 steps node 28 is the double of 1.6
// (in double arithmetic a step added, or taken j times, put them at −1.1E-16, where ln(x·y) is
// −36.7 instead of undefined, and at 1.5999999999999996, which prints as 1.6 but is sampled
// beside it). Bounds too far apart in magnitude, or counts that are not whole, take the
// formula in double.
double DomainNode(double min, double max, double n, double j);

} // namespace jorvane
