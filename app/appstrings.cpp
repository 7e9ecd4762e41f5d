/*
 * Reads texts from the string table through tableText. A command's text is split at newlines: the
 * first section is its prompt, the second its tooltip.
 */
#include "appstrings.h"

#include "gametext.h"
#include "robject.h"
#include "rstring.h"

QString appString(uint32_t id)
{
    return tableText(id);
}

QString commandPrompt(uint32_t id)
{
    return appString(id).section(QLatin1Char('\n'), 0, 0);
}

QString commandTooltip(uint32_t id)
{
    return appString(id).section(QLatin1Char('\n'), 1, 1);
}
