// The source side of the query model: expression nodes, output columns, tables and joins.
#pragma once

#include "DVFieldDef.h"
#include "DVFunctionDef.h"
#include "DVJoinDef.h"
#include "DVTableDef.h"
#include "DVTableDefs.h"
