function out = nth_outputs(f, which, varargin)
%NTH_OUTPUTS  Some of a function's outputs, as one cell.
%   out = nth_outputs(f, which, ...) calls f(...) asking for max(which)
%   outputs and returns those numbered in which, in a cell: for a worker
%   process, which hands back one value per call.
all_outputs = cell(1, max(which));
[all_outputs{:}] = f(varargin{:});
out = all_outputs(which);
end
