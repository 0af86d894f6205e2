#pragma once

#include "model/IterationLimit.h"

// Runs the Iterations dialog for the document, which knows no windows.
class IterationsPrompt {
public:
    // Shows the choice, with the automatic limit for the current region's side, and lets the
    // user change it; true when the user confirmed with OK, and then choice holds the result.
    virtual bool AskIterations(IterationChoice& choice, double side) = 0;

protected:
    ~IterationsPrompt() = default;
};
