// The whole component framework.
#pragma once

#include "vcl/classes.h"
#include "vcl/component.h"
#include "vcl/exceptions.h"
#include "vcl/module.h"
#include "vcl/object.h"
#include "vcl/set.h"
#include "vcl/strings.h"
#include "vcl/sysutils.h"
#include "vcl/typinfo.h"
