// Replaced by the pool solvers and the quantity text conversion.
