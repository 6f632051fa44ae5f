/*
 * Holds the single options object, built with its defaults on first use.
 */
#include "common/program/options.h"

namespace jorvane {

ConfOptions &options()
{
    static ConfOptions state;
    return state;
}

} // namespace jorvane
